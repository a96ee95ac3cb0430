#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include "platform/PropertyBag.h"

class QWidget;

namespace platform {

// A failure a control reports: the error number and its standard description
// (detail adds what the loader said, for the log).
struct ControlError {
    int number = 0;
    QString description;
    QString detail;

    bool isError() const { return number != 0; }
    explicit operator bool() const { return isError(); }
};

// What a control library offers. The program never links a control library:
// it loads it as a Qt plugin and talks to it through this interface and
// through the Qt properties, methods and signals of the controls it makes.
class ControlFactory {
public:
    virtual ~ControlFactory() = default;

    // The class names the library makes, such as "zephButtonCtl.zephButton".
    virtual QStringList classNames() const = 0;

    // Makes a control. Without a stored set (stored == nullptr) the control is
    // new and keeps its design settings; with one it is loaded from it. On
    // failure returns nullptr and fills error.
    virtual QWidget *createControl(
        const QString &className, QWidget *parent, const PropertyBag *stored, ControlError *error)
        = 0;

    // Writes the control's stored set; false when the control is not this library's.
    virtual bool saveControl(const QWidget *control, PropertyBag &stored) const = 0;
};

struct CreatedControl {
    QWidget *control = nullptr;
    ControlError error;

    explicit operator bool() const { return control != nullptr; }
};

// Makes a control of a control library by its class name, loading the library
// at first use. The library is looked for beside the program, in a "lib"
// folder beside it, and in the build's plugin folder. A library that cannot be
// found or loaded is error 339, an unknown class name error 429, and a stored
// value the control refuses the control's own error; nothing is made then.
CreatedControl CreateControl(const QString &className, QWidget *parent);
CreatedControl CreateControl(const QString &className, QWidget *parent, const PropertyBag &storedProperties);

// The same, looking for the library only in the given folders.
CreatedControl createControlFrom(const QStringList &folders, const QString &className, QWidget *parent,
    const PropertyBag *storedProperties);

// The stored set of a control made by CreateControl, as a designer saves it.
std::optional<PropertyBag> SaveControl(const QWidget *control);

// Where CreateControl looks for control libraries, in order.
QStringList controlLibraryFolders();

} // namespace platform

#define RL_CONTROL_FACTORY_IID "org.ravolumora.ControlFactory/1.0"
Q_DECLARE_INTERFACE(platform::ControlFactory, RL_CONTROL_FACTORY_IID)
