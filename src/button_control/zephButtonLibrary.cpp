/*
 * Makes the button control by class name, either with its design settings or from a stored set,
 * and writes its settings back.
 */
#include "button_control/zephButtonLibrary.h"

#include "button_control/zephButton.h"

namespace {

constexpr const char *ClassName = "zephButtonCtl.zephButton";

} // namespace

QStringList zephButtonLibrary::classNames() const
{
    return {QString::fromLatin1(ClassName)};
}

QWidget *zephButtonLibrary::createControl(const QString &className, QWidget *parent,
    const platform::PropertyBag *stored, platform::ControlError *error)
{
    // Case is ignored, so "ZEPHBUTTONCTL.zephbutton" matches too.
    if (className.compare(QLatin1String(ClassName), Qt::CaseInsensitive) != 0) {
        if (error)
            *error = {429, QStringLiteral("Component can't create object"), className};
        return nullptr;
    }
    auto *button = new zephButton(parent);
    if (!stored) {
        button->InitProperties();
        return button;
    }
    // A half-loaded button is deleted here, as the caller gets only nullptr and the parent would
    // otherwise keep it.
    if (!button->ReadProperties(*stored, error)) {
        delete button;
        return nullptr;
    }
    return button;
}

bool zephButtonLibrary::saveControl(const QWidget *control, platform::PropertyBag &stored) const
{
    const auto *button = qobject_cast<const zephButton *>(control);
    // The cast also gives nullptr for a null control.
    if (!button)
        return false;
    button->WriteProperties(stored);
    return true;
}
