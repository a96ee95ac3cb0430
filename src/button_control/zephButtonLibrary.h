#pragma once

#include <QObject>

#include "platform/CreateControl.h"

// The library's entry point: makes and saves its button controls for a
// program that loads it as a plugin.
class zephButtonLibrary : public QObject, public platform::ControlFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RL_CONTROL_FACTORY_IID FILE "zephButton.json")
    Q_INTERFACES(platform::ControlFactory)

public:
    QStringList classNames() const override;
    QWidget *createControl(const QString &className, QWidget *parent, const platform::PropertyBag *stored,
        platform::ControlError *error) override;
    bool saveControl(const QWidget *control, platform::PropertyBag &stored) const override;
};
