/*
 * Keeps one process-wide bridge pointer and hands out the installed bridge, or a lazily built
 * desktop one while it is null.
 */
#include "support/host_bridge.h"

namespace App {

namespace {

HostBridge*& Installed() {
    static HostBridge* bridge = nullptr;
    return bridge;
}

}  // namespace

HostBridge& HostBridge::Current() {
    static DesktopHostBridge desktop;
    HostBridge* bridge = Installed();
    return bridge ? *bridge : desktop;
}

void HostBridge::SetCurrent(HostBridge* bridge) {
    Installed() = bridge;
}

}  // namespace App
