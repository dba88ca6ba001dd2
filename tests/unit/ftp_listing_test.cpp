// The directory that the listing connection enters, read from the session's
// PWD reply: quoted, a doubled quote standing for one.
#include <gtest/gtest.h>

#include <string>

#include "services/ftp_mail/ftp_listing.h"

TEST(FtpListing, PathOfPwdReply) {
  struct {
    const char* reply;
    bool found;
    const char* path;
  } const cases[] = {
      {"257 \"/\" is the current directory.", true, "/"},
      {"257 \"/a b/\xC3\xA4\" ist hier", true, "/a b/\xC3\xA4"},
      {"257 \"/sagt \"\"ja\"\"\" is current", true, "/sagt \"ja\""},
      {"257 \"\"\"\"", true, "\""},
      {"257 /ohne Anfuehrung", false, ""},
      {"257 \"/offen", false, ""},
  };
  for (const auto& c : cases) {
    std::string path = "alt";
    EXPECT_EQ(PathOfPwdReply(c.reply, path), c.found) << c.reply;
    if (c.found) {
      EXPECT_EQ(path, c.path) << c.reply;
    }
  }
}
