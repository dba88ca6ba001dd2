// The end of the FTP family's work when the program ends.
#pragma once

// Sends QUIT while connected (a failure is ignored) and closes the client.
void QuitFtpAtProgramEnd();
