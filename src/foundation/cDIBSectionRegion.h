#pragma once

#include <optional>

#include <QList>
#include <QPointer>
#include <QRegion>

class QWidget;
class cDIBSection;

// Gives windows the outline of a picture: the region is the picture's
// rectangle less every pixel of one transparent colour, and it can be put on
// several windows and taken off them again.
class cDIBSectionRegion {
public:
    cDIBSectionRegion() = default;
    ~cDIBSectionRegion();
    cDIBSectionRegion(const cDIBSectionRegion &) = delete;
    cDIBSectionRegion &operator=(const cDIBSectionRegion &) = delete;

    // Builds the region from the picture; lTransColor is a Windows colour
    // &HBBGGRR. The picture is only read and may be released afterwards.
    void Create(const cDIBSection &cDib, int lTransColor);
    // true: puts the region on the window (listing it once); false: gives the
    // window back its plain rectangle, and takes it off the list.
    void setApplied(QWidget *hWnd, bool bState);
    // Takes the region off every listed window and drops it.
    void Destroy();

    bool hasRegion() const { return m_region.has_value(); }
    // The region built; empty when there is none.
    QRegion region() const { return m_region.value_or(QRegion()); }
    // The windows the region is on, in the order they were added.
    QList<QWidget *> windows() const;

private:
    std::optional<QRegion> m_region;
    QList<QPointer<QWidget>> m_windows;
};
