#pragma once
// What a terminal view widget tells the text routine about itself.

class IRvView {
public:
    virtual ~IRvView() = default;
    // The view shows the last line of the document.
    virtual bool ShowsEnd() const = 0;
    virtual bool HasSelection() const = 0;
    virtual void ScrollToEnd() = 0;
};
