#pragma once

// The print-order window's cancel request as the print-service client sees
// it: the client reads it before each file and puts it back when it stops.
class OrvantoCancel {
public:
    virtual ~OrvantoCancel() = default;
    virtual bool Cancel() const = 0;
    virtual void setCancel(bool cancel) = 0;
};
