// The directory listing of FTP.LISTDIR, read as the server sends it. WinINet
// hands out only the entries it has parsed from a listing (under Wine with
// names cut at their first blank), and the FTP layer under Wine opens no
// data connection for a command of the program's own; a data connection of
// our own beside WinINet's session would leave the final reply of LIST
// unread there, one reply behind for every later command. So the listing
// is read on a short control connection of its own, over Winsock: the same
// login, the session's working directory, the transfer type and the
// passive or active data connection the program chose.
#pragma once
#include <cstdint>
#include <string>

#include "services/ftp_mail/ftp_client.h"

struct TFtpReply {
  int32_t Code = 0;  // 0 while no reply has come
  std::string Line;  // the reply's last line, without its line end
};

// Logs in as `login`, enters `dir`, sets the type (image when `binary`, else
// ASCII), sends LIST and reads the data connection to its end. True when
// the server confirmed the transfer; `listing` then holds every byte it
// sent. `last` is the last reply the server gave to the listing (the
// transfer's final reply, or the reply that refused a step); QUIT follows
// it and does not count.
bool ReadFtpListing(const TFtpLogin& login, const std::string& dir, bool binary,
                    std::string& listing, TFtpReply& last);

// The directory named in the reply of PWD: the text between the first
// double quote and the quote that ends it, a doubled quote read as one.
// False when the reply names none.
bool PathOfPwdReply(const std::string& reply, std::string& path);
