#pragma once

#include <initializer_list>
#include <memory>
#include <optional>

#include <pugixml.hpp>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include "foundation/JsonValue.h"

// Whether a web answer is whole enough to act on. Every road that takes an
// answer from a service, or a picture from the web, asks here before it
// stores, uploads, shares, sets or opens anything, so a cut, garbled or
// refused answer is turned away the same way everywhere. A road that gets
// false tells the user its own failure message.
namespace WholeAnswer {

// The HTTP status of an answer a service accepted (2xx). A transport failure
// reports 0 and is never a success.
bool isSuccess(int status);

// The answer's JSON object when the answer is whole: a 2xx status, strict
// JSON that ends where its value ends (the tolerant reader takes a cut text
// as closed), an object at the top, and every key in `keys` present and not
// null. Otherwise the empty value.
JsonValue jsonObject(int status, QStringView text, std::initializer_list<QStringView> keys = {});

// The answer's JSON list when the answer is whole as above, with a list at
// the top whose every entry is an object holding every key in `keys`.
// Otherwise the empty value. An empty list is a whole answer.
JsonValue jsonList(int status, QStringView text, std::initializer_list<QStringView> keys = {});

// The fields of a form-encoded answer ("a=1&b=2", values form-decoded) when
// the status is 2xx and every key in `keys` is there with a value. A form
// text carries no end of its own, so the keys are all that shows a cut.
std::optional<QHash<QString, QString>> formFields(
    int status, const QByteArray &body, std::initializer_list<QStringView> keys);

// True when `text` is XML that parses without error and whose root element
// is named `root` (any root when `root` is empty; a name without a prefix
// matches the root's local name), after a 2xx status.
bool isWholeXml(int status, const QByteArray &text, QStringView root = {});
bool isWholeXml(int status, const QString &text, QStringView root = {});

// An XML answer read once, for the roads that go on to read it: `parsed` when
// the text parses without error, `whole` when, besides, it is whole as
// isWholeXml decides. `document` holds the parse (null when nothing parsed).
struct XmlAnswer {
    std::shared_ptr<pugi::xml_document> document;
    bool parsed = false;
    bool whole = false;
};
XmlAnswer readXml(int status, const QByteArray &text, QStringView root = {});
XmlAnswer readXml(int status, const QString &text, QStringView root = {});

// True when the bytes decode, all of them, as a picture: a 200 with a JPEG
// cut half-way or a page of HTML is not a photo.
bool isWholePicture(const QByteArray &bytes);

} // namespace WholeAnswer
