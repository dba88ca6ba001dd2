// The program's DDE conversation as a client: finding the partner for an
// application and topic, and the acknowledgements the window procedures
// receive. Only a window that answers our own WM_DDE_INITIATE with the
// application and topic asked for becomes the partner (DdeServerWindow).
#pragma once
#include <windows.h>

#include <string>

// Milliseconds each window may take to answer the initiate broadcast, and
// that DDEEXECUTE waits for the partner's acknowledgement.
constexpr UINT DdeInitiateTimeoutMs = 2000;
constexpr DWORD DdeAnswerTimeoutMs = 10000;

// Broadcasts WM_DDE_INITIATE from client for the two names and returns the
// window that answered for them (also stored in DdeServerWindow), or null
// when none did (DdeServerWindow then keeps its earlier partner).
HWND InitiateDdeConversation(HWND client, const std::string& application,
                             const std::string& topic);

// WM_DDE_ACK from sender, as the window procedures receive it.
void OnDdeAck(HWND client, HWND sender, LPARAM lParam);

// Set when the partner acknowledged since the last ResetDdeAnswer.
extern bool DdeAnswerReceived;
void ResetDdeAnswer();
