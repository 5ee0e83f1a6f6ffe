#pragma once
// The commands that the receive side sends on its own (the link-level query after a connect,
// the frequency query after a frequency change). The command layer implements them.

class IKtrLinkCommands {
public:
    virtual ~IKtrLinkCommands() = default;
    // Link level := 0; sends "MYL" when the controller is at an HF prompt level.
    virtual void QueryMyLevel() = 0;
    // Sends "TRX F" for radio-control models at an HF prompt level.
    virtual void TrxQueryQrg() = 0;
};
