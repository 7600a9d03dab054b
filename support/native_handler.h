#pragma once
// Calls the host through the current HostBridge, logging the call and its answer as two info
// lines: "CallNative, type = " + type + ", param=" + param, then "CallNative, return=" + result.
// A failure of the host's bridge is the platform's and reaches the caller as it is.

#include <string>

namespace App {

class NativeHandler {
public:
    NativeHandler() = delete;

    // The host's answer ("" on the desktop).
    static std::string CallNative(const std::string& type, const std::string& param);
};

}  // namespace App
