#pragma once

#include <QByteArray>

namespace testsupport {

// How a route misbehaves instead of (or before) answering from its handler.
struct FakeFault {
    enum class Kind {
        None, // answer from the handler
        Status, // answer `code` with `body`, whatever the handler says
        Stall, // hold the connection open and never answer
        Drop, // close the connection without answering
        CutOff, // promise the handler's whole body, send half of it, close
        Garbage, // a well-formed 200 answer whose body is junk (neither JSON nor XML nor UTF-8)
        Malformed, // bytes that are not an HTTP answer at all, then close
        // The handler's answer, 200 and honest about its length, but its body
        // ends right after the root element's start tag (XML), or half-way
        // (anything else): a service that stopped writing, seen whole by HTTP.
        CutAfterRoot,
        // The handler's answer without Content-Length: half of its body, then
        // the connection closes, which for HTTP is the body's end.
        CutNoLength,
    };

    Kind kind = Kind::None;
    int code = 0;
    QByteArray body;
    int delayMs = 0; // act only after this long (the connection stays open meanwhile)

    static FakeFault none() { return {}; }
    static FakeFault httpStatus(int code, const QByteArray &body = {})
    {
        return {Kind::Status, code, body, 0};
    }
    static FakeFault stall() { return {Kind::Stall, 0, {}, 0}; }
    static FakeFault drop() { return {Kind::Drop, 0, {}, 0}; }
    static FakeFault cutOff() { return {Kind::CutOff, 0, {}, 0}; }
    static FakeFault garbage() { return {Kind::Garbage, 0, {}, 0}; }
    static FakeFault malformed() { return {Kind::Malformed, 0, {}, 0}; }
    static FakeFault cutAfterRoot() { return {Kind::CutAfterRoot, 0, {}, 0}; }
    static FakeFault cutNoLength() { return {Kind::CutNoLength, 0, {}, 0}; }
    // Answers normally, but only after `milliseconds`.
    static FakeFault delay(int milliseconds) { return {Kind::None, 0, {}, milliseconds}; }
    // The same fault, acted on after `milliseconds`: FakeFault::drop().after(200).
    FakeFault after(int milliseconds) const { return {kind, code, body, milliseconds}; }
};

} // namespace testsupport
