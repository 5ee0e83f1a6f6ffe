#pragma once
// What the receive dispatcher hands to the interpretation of controller messages: status bytes,
// complete prompts and complete command lines. TKtrInterpreter implements it.

#include <QByteArray>

#include <cstdint>

class IRxInterpreter {
public:
    virtual ~IRxInterpreter() = default;

    virtual void HandleStatusByte(std::uint8_t bytStatus) = 0;
    // A complete prompt segment. True when a pending partial command line is to be completed
    // now (the prompt had text and the port is open).
    virtual bool HandlePrompt(const QByteArray& bytText) = 0;
    virtual void ShowKtrStatus() = 0;
    virtual void InterpretCmdLine(const QByteArray& bytLine) = 0;
    // The last interpreted line asked for a MyLevel check; the request is consumed.
    virtual bool TakeMyLevelRequest() = 0;
    virtual void CheckMyLevelProfile() = 0;
    // The HF link is established (the echo is counted for the speed display).
    virtual bool HfConnected() const = 0;
};
