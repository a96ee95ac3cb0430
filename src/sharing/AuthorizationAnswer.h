#pragma once

// What the two authorisation prompts write their answer into: the object
// that showed them (the Dropbox client).
class AuthorizationAnswer {
public:
    virtual ~AuthorizationAnswer() = default;
    virtual bool OK() const = 0;
    virtual void OK(bool value) = 0;
};
