#pragma once
// The one call into the program that hosts the system (the Android activity's string bridge):
// two strings in, one string back.
//
// A process-wide current bridge serves every caller. The Android build and tests install theirs
// with SetCurrent; otherwise the desktop bridge answers, which has no host to call and returns "".
// The installer keeps its bridge alive while it is current. Main thread only.

#include <string>

namespace App {

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual std::string Call(const std::string& type, const std::string& param) = 0;

    // The bridge in use; the desktop bridge unless one was installed.
    static HostBridge& Current();
    // Installs `bridge`; nullptr goes back to the desktop bridge.
    static void SetCurrent(HostBridge* bridge);
};

// Where no host is present: nothing is called and the answer is "".
class DesktopHostBridge : public HostBridge {
public:
    std::string Call(const std::string&, const std::string&) override { return ""; }
};

}  // namespace App
