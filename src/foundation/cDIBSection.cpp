/*
 * Keeps a 24-bit QImage together with its dimensions; creation clears the old picture first, and
 * copying draws into the new one with QPainter.
 */
#include "foundation/cDIBSection.h"

cDIBSection::~cDIBSection()
{
    ClearUp();
}

bool cDIBSection::Create(int lWidth, int lHeight)
{
    ClearUp();
    return CreateDIB(lWidth, lHeight, m_dib);
}

bool cDIBSection::CreateDIB(int lWidth, int lHeight, QImage &hDib)
{
    // The size is stored even when no image can be made, so test the image or the pointer for
    // emptiness, not Width or Height.
    m_width = lWidth;
    m_height = lHeight;
    // QImage aligns every row to 32 bits, which is the padding wanted here.
    hDib = lWidth > 0 && lHeight > 0 ? QImage(lWidth, lHeight, QImage::Format_BGR888) : QImage();
    return !hDib.isNull();
}

void cDIBSection::CreateFromPicture(const QImage &picture)
{
    // A new QImage has uninitialised pixels, so Source mode overwrites them instead of blending.
    if (Create(picture.width(), picture.height()))
        LoadPictureBlt(picture, 0, 0, -1, -1, QPainter::CompositionMode_Source);
}

void cDIBSection::LoadPictureBlt(const QImage &source, int lSrcLeft, int lSrcTop, int lSrcWidth,
    int lSrcHeight, QPainter::CompositionMode eRop)
{
    if (m_dib.isNull())
        return;
    const int width = lSrcWidth < 0 ? m_width : lSrcWidth;
    const int height = lSrcHeight < 0 ? m_height : lSrcHeight;
    QPainter painter(&m_dib);
    painter.setCompositionMode(eRop);
    painter.drawImage(QPoint(0, 0), source, QRect(lSrcLeft, lSrcTop, width, height));
}

int cDIBSection::BytesPerScanLine() const
{
    // For width 5: 15 + 3 = 18, and clearing the low two bits gives 16.
    return (m_width * 3 + 3) & ~3;
}

uchar *cDIBSection::DIBSectionBitsPtr()
{
    return m_dib.isNull() ? nullptr : m_dib.bits();
}

const uchar *cDIBSection::DIBSectionBitsPtr() const
{
    return m_dib.isNull() ? nullptr : m_dib.constBits();
}

void cDIBSection::ClearUp()
{
    m_dib = QImage();
}
