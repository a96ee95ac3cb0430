#pragma once

#include <QImage>
#include <QPainter>

// A 24-bit picture held in memory: three bytes per pixel in the order blue,
// green, red, each row padded to a multiple of four bytes. It is what the
// window-region builder reads.
//
// Rows lie top-down (the first row in memory is the picture's top row), as a
// QImage holds them.
class cDIBSection {
public:
    cDIBSection() = default;
    ~cDIBSection();
    cDIBSection(const cDIBSection &) = delete;
    cDIBSection &operator=(const cDIBSection &) = delete;

    // Releases what the object holds and makes an empty picture of the given
    // size; false when it cannot be made (no size, or no memory for it).
    bool Create(int lWidth, int lHeight);
    // Stores the size and makes the 24-bit picture into hDib; true when it was made.
    bool CreateDIB(int lWidth, int lHeight, QImage &hDib);
    // Makes a picture of the same size and copies the picture into it; a
    // picture that cannot be held leaves the object empty.
    void CreateFromPicture(const QImage &picture);
    // Copies from the source at (lSrcLeft, lSrcTop) into this picture at 0,0;
    // a negative width or height means this picture's own.
    void LoadPictureBlt(const QImage &source, int lSrcLeft = 0, int lSrcTop = 0, int lSrcWidth = -1,
        int lSrcHeight = -1, QPainter::CompositionMode eRop = QPainter::CompositionMode_Source);
    // Width x 3 rounded up to a multiple of 4.
    int BytesPerScanLine() const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The first pixel byte; null when empty.
    uchar *DIBSectionBitsPtr();
    const uchar *DIBSectionBitsPtr() const;
    void ClearUp();

    // The picture itself; null when empty.
    const QImage &image() const { return m_dib; }

private:
    QImage m_dib;
    int m_width = 0;
    int m_height = 0;
};
