#!/usr/bin/python3
"""Local FTP and SMTP servers for the FTP and mail tests, all on 127.0.0.1.

    netservers.py WORKDIR

Starts, each on a free port:
  - an FTP server (pyftpdlib) serving WORKDIR/ftp to the user "tolmic" with
    the password "geheim", to "tolmic@127.0.0.1" (the login a proxy gets) and
    to "anonymous"; passive and active data connections; the bytes of each
    directory listing it sends go to WORKDIR/lists/NAME.txt as well, NAME
    being the last part of the listed directory's path;
  - a mail sink without STARTTLS (aiosmtpd) that takes AUTH PLAIN and LOGIN
    for "tolmic"/"geheim" over the plain connection;
  - a mail sink that offers STARTTLS with a self-signed certificate;
  - a mail sink with TLS from the start, with the same certificate.
Each message a sink accepts is written to WORKDIR/mail as NAME.eml (the data
as received, dot-stuffing undone) and NAME.txt (what Python's email package
reads from it: envelope, headers, and each MIME part with its decoded
content), NAME being the local part of the first recipient, with "-2", "-3"
... for later messages to the same name. WORKDIR/ports.env gets the shell
assignments of the ports; it appears when all servers are up.
"""

import asyncio
import email
import email.policy
import email.utils
import os
import re
import ssl
import subprocess
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import ActiveDTP, FTPHandler
from pyftpdlib.servers import FTPServer

WORK = os.path.abspath(sys.argv[1])
FTP_ROOT = os.path.join(WORK, 'ftp')
LISTS = os.path.join(WORK, 'lists')
MAIL = os.path.join(WORK, 'mail')
LOCK = threading.Lock()


class HandedOverActiveDTP(ActiveDTP):
    """pyftpdlib's connector for active data connections keeps the number of
    the socket it hands to the data handler; when it is closed later (the
    next PORT, or the session's end) it takes that number out of the loop,
    by then often another session's connection, which is never read again
    and its client waits in vain. It forgets the number once handed over."""

    def handle_connect(self):
        super().handle_connect()
        if self.cmd_channel.data_channel is not None and \
                self.cmd_channel.data_channel.socket is self.socket:
            self._fileno = None


class RecordingFS(AbstractedFS):
    """Keeps a copy of each listing it makes (LIST, STAT with a path): the
    bytes that go out, so a test can compare what its client wrote."""

    def format_list(self, basedir, listing, ignore_err=True):
        lines = list(super().format_list(basedir, listing, ignore_err))
        name = os.path.basename(basedir.rstrip('/')) or 'root'
        with open(os.path.join(LISTS, name + '.txt'), 'wb') as f:
            f.write(b''.join(lines))
        return iter(lines)


def free_port():
    import socket
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def summary(envelope, data):
    msg = email.message_from_bytes(data, policy=email.policy.compat32)
    out = ['MAIL FROM: ' + envelope.mail_from]
    out += ['RCPT TO: ' + r for r in envelope.rcpt_tos]
    # The header lines as sent (8-bit bytes read as Windows-1252), unfolded.
    head = data.split(b'\r\n\r\n', 1)[0].decode('cp1252', 'replace')
    for line in re.sub(r'\r\n[ \t]', ' ', head).split('\r\n'):
        key, _, value = line.partition(':')
        value = value.strip()
        if key == 'Date':
            ok = email.utils.parsedate_tz(value) is not None
            value = 'valid' if ok else 'INVALID ' + value
        out.append('HEADER %s: %s' % (key, value))
    for part in msg.walk():
        if part.is_multipart():
            out.append('MULTIPART %s boundary=%s' % (part.get_content_type(),
                                                     part.get_boundary()))
            continue
        out.append('PART %s charset=%s encoding=%s filename=%s' % (
            part.get_content_type(), part.get_content_charset(),
            part.get('Content-Transfer-Encoding'), part.get_filename()))
        payload = part.get_payload(decode=True) or b''
        out.append('CONTENT ' + payload.decode('cp1252', 'replace').replace('\r\n', '|')
                   .replace('\n', '|'))
    return '\r\n'.join(out) + '\r\n'


class Sink:
    async def handle_DATA(self, server, session, envelope):
        first = envelope.rcpt_tos[0].split('@')[0] if envelope.rcpt_tos else 'none'
        with LOCK:
            name, n = first, 1
            while os.path.exists(os.path.join(MAIL, name + '.eml')):
                n += 1
                name = '%s-%d' % (first, n)
            data = envelope.original_content or envelope.content
            with open(os.path.join(MAIL, name + '.eml'), 'wb') as f:
                f.write(data)
            with open(os.path.join(MAIL, name + '.txt'), 'w', encoding='cp1252',
                      errors='replace', newline='') as f:
                f.write(summary(envelope, data))
        return '250 OK'


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login == b'tolmic'
          and auth_data.password == b'geheim')
    return AuthResult(success=ok)


def start_smtp(port, **kw):
    ctl = Controller(Sink(), hostname='127.0.0.1', port=port, auth_required=False,
                     auth_require_tls=False, authenticator=authenticator,
                     auth_exclude_mechanism=['CRAM-MD5'], **kw)
    ctl.start()
    return ctl


def make_certificate():
    key = os.path.join(WORK, 'server.key')
    cert = os.path.join(WORK, 'server.crt')
    subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key,
                    '-out', cert, '-days', '2', '-subj', '/CN=localhost',
                    '-addext', 'subjectAltName=DNS:localhost,IP:127.0.0.1'],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(cert, key)
    return ctx


def main():
    os.makedirs(FTP_ROOT, exist_ok=True)
    os.makedirs(MAIL, exist_ok=True)
    os.makedirs(LISTS, exist_ok=True)
    auth = DummyAuthorizer()
    for user in ('tolmic', 'tolmic@127.0.0.1'):
        auth.add_user(user, 'geheim', FTP_ROOT, perm='elradfmwMT')
    auth.add_anonymous(FTP_ROOT)
    handler = type('Handler', (FTPHandler,), {})
    handler.authorizer = auth
    handler.active_dtp = HandedOverActiveDTP
    handler.abstracted_fs = RecordingFS
    handler.passive_ports = range(42000, 43000)
    handler.permit_foreign_addresses = False
    ftp_port = free_port()
    ftp = FTPServer(('127.0.0.1', ftp_port), handler)
    threading.Thread(target=ftp.serve_forever, daemon=True).start()

    ctx = make_certificate()
    plain_port, starttls_port, tls_port = free_port(), free_port(), free_port()
    servers = [start_smtp(plain_port),
               start_smtp(starttls_port, tls_context=ctx),
               start_smtp(tls_port, ssl_context=ctx)]
    with open(os.path.join(WORK, 'ports.env.tmp'), 'w') as f:
        f.write('TOLMIC_FTP_PORT=%d\n' % ftp_port)
        f.write('TOLMIC_SMTP_PORT=%d\n' % plain_port)
        f.write('TOLMIC_SMTP_STARTTLS_PORT=%d\n' % starttls_port)
        f.write('TOLMIC_SMTP_TLS_PORT=%d\n' % tls_port)
    os.rename(os.path.join(WORK, 'ports.env.tmp'), os.path.join(WORK, 'ports.env'))
    try:
        threading.Event().wait()
    finally:
        for s in servers:
            s.stop()


if __name__ == '__main__':
    main()
