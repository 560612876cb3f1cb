#pragma once
// The client side of a DDE link: sends one execute text to the server of a service and topic.

#include <QString>

namespace dde {

// Connects to the link, sends `text` and waits up to `timeoutMs` for the server's
// acknowledgement. True when the server accepted the request; else false with *error set
// (no server, a text longer than MaxExecuteBytes, no answer in time).
bool Execute(const QString& service, const QString& topic, const QString& text, int timeoutMs,
             QString* error = nullptr);

} // namespace dde
