// Serial ports: the device name under which OPENCOM opens a port.
#pragma once
#include <string>

// The name CreateFile needs for a port: names from "COM10" to "COM99" (any
// letter case) live only in the "\\.\" device name space and get it in
// front; other names stay as they are.
std::string SerialPortDeviceName(const std::string& name);
