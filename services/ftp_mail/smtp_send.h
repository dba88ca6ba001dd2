// Sending one message by SMTP: the send routine all SMTP members share.
#pragma once
#include <string>
#include <vector>

// On once the TLS layer has been set up; never switched off again.
extern bool MailTlsReady;

// Sends the message lines from the sender to the recipients of the to text
// through the host ("name" or "name:port"), logging in when a user name is
// given. The SMTPSSL setting chooses STARTTLS (1) or TLS from the start (2);
// when TLS is asked for and cannot be had, nothing is sent. True when the
// server accepted the data.
bool SendMailMessage(const std::string& from, const std::string& to, const std::string& host,
                     const std::vector<std::string>& message, const std::string& user,
                     const std::string& password);
