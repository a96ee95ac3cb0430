#pragma once

#include <functional>

#include <QStringList>
#include <QtGlobal>

// The program's one random generator: the start-up seeds it once, and every
// shuffle of the run (the host window's palettes, the Kalido shows, the
// collage) draws from it. Tests seed it or put their own draws in its place.
class ProgramRandom {
public:
    // A whole number from lowest to highest, both included (lowest when
    // highest is below it).
    static qint32 between(qint32 lowest, qint32 highest);
    // Starts the generator's sequence afresh from seed.
    static void seed(quint32 seed);
    // Seeds it from the system's entropy; the start-up does this once.
    static void seedFromSystem();

    // Shuffles the texts in place: each from the last down to the second
    // trades places with one drawn from the first up to itself.
    static void ArrayShuffle(QStringList &arr);

    // Draws in place of the generator (tests); an empty one gives the generator back.
    using Source = std::function<qint32(qint32 lowest, qint32 highest)>;
    static void setSource(Source source);
};
