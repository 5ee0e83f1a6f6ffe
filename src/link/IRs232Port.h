#pragma once
// The serial link as the command layer sees it: is it open, write bytes (throttled), and
// dispatch everything that is waiting. TRs232 implements it; tests capture the bytes instead.

#include <QByteArray>

class IRs232Port {
public:
    virtual ~IRs232Port() = default;
    virtual bool Rs232IsOpen() const = 0;
    // Waits until the transmit queue is empty, then writes the bytes in one write; nothing
    // happens while the port is closed.
    virtual void WriteRs232(const QByteArray& bytData) = 0;
    // Reads and dispatches blocks while bytes are waiting.
    virtual void DrainRs232() = 0;
};
