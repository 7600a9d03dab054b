/*
 * Forwards a call to whichever bridge is current at that moment and returns its answer unchanged,
 * logging before and after.
 */
#include "support/native_handler.h"

#include "engine/core/log.h"
#include "support/host_bridge.h"

namespace App {

std::string NativeHandler::CallNative(const std::string& type, const std::string& param) {
    engine::Log::Info("CallNative, type = " + type + ", param=" + param);
    const std::string result = HostBridge::Current().Call(type, param);
    engine::Log::Info("CallNative, return=" + result);
    return result;
}

}  // namespace App
