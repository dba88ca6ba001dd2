// The mail composer: addresses, recipient lists, the date form, the
// quoted-printable text, the DATA text and the attachment message's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ftp_mail/mail_message.h"

// Feeds fixed strings to the composer's text functions and compares whole results, with no mail
// server or file involved. Addresses are reduced to their bare form, body text is encoded and
// framed for sending, and an attachment message is checked line by line. Most expectations are
// exact to the byte, so a changed header count or line break shows up here.
TEST(MailMessage, AddressParts) {
  EXPECT_EQ(MailAddressPart("  a@b.org "), "a@b.org");
  EXPECT_EQ(MailAddressPart("Name <a@b.org>"), "a@b.org");
  EXPECT_EQ(MailAddressPart("Name < a@b.org"), "a@b.org");
  const std::vector<std::string> expected = {"a@b.org", "c@d.org"};
  // The comma inside the quoted name must not split the entry.
  EXPECT_EQ(SplitRecipients("a@b.org, \"Zwei, Die\" <c@d.org>"), expected);
  EXPECT_EQ(SplitRecipients(" , a@b.org,,c@d.org"), expected);
  EXPECT_TRUE(SplitRecipients("").empty());
}

TEST(MailMessage, DateForm) {
  SYSTEMTIME t{};
  t.wYear = 2026; t.wMonth = 12; t.wDay = 5; t.wDayOfWeek = 6;
  t.wHour = 9; t.wMinute = 3; t.wSecond = 7;
  // The offset is in minutes: 60 gives +0100, and -330 is five hours and thirty minutes, so -0530.
  EXPECT_EQ(FormatMailDate(t, 60), "Sat, 5 Dec 2026 09:03:07 +0100");
  EXPECT_EQ(FormatMailDate(t, -330), "Sat, 5 Dec 2026 09:03:07 -0530");
}

TEST(MailMessage, QuotedPrintable) {
  // A space or tab is encoded only at the end of a line; the one after b stays.
  EXPECT_EQ(QuotedPrintable("a=b \xE4\r\nx \ny\t"), "a=3Db =E4\r\nx=20\r\ny=09");
  const std::string longLine(100, 'x');
  const std::string qp = QuotedPrintable(longLine);
  // 75 characters plus the soft break's equals sign make a line of 76.
  EXPECT_EQ(qp, std::string(75, 'x').append("=\r\n").append(25, 'x'));
}

TEST(MailMessage, DataTextStuffsDotsAndEndsLinesWithCrLf) {
  EXPECT_EQ(MailDataText("a\n.b\r..c\r\nd"), "a\r\n..b\r\n...c\r\nd\r\n.\r\n");
  EXPECT_EQ(MailDataText("a\r\n"), "a\r\n.\r\n");
  EXPECT_EQ(MailDataText(""), ".\r\n");
}

TEST(MailMessage, AttachmentLines) {
  const std::string base64(144, 'Q');
  const std::vector<std::string> lines =
      AttachmentMessage("f", "t", "s", "text", "C:\\data\\report.pdf", base64);
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[14], "Content-Type: application/octet-stream; name=\"report.pdf\"");
  EXPECT_EQ(lines[16], "Content-Disposition: attachment; filename=\"report.pdf\"");
  EXPECT_EQ(lines[18], std::string(72, 'Q'));
  EXPECT_EQ(lines[19], std::string(72, 'Q'));
  EXPECT_EQ(lines[20], "");
  EXPECT_EQ(lines[21], "--22334466--");
  EXPECT_EQ(AttachmentBaseName("a/b\\c.txt"), "c.txt");
  EXPECT_EQ(AttachmentBaseName("c.txt"), "c.txt");
  EXPECT_EQ(StandardMailHeaders("f", "t", "s")[4], "X-Mailer: Tolmic");
}
