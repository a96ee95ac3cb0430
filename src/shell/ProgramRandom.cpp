/*
 * Every draw, the shuffle's included, goes through between, which uses the replacement source if
 * one is set.
 */
#include "shell/ProgramRandom.h"

#include <QRandomGenerator>

namespace {

QRandomGenerator &generator()
{
    static QRandomGenerator made;
    return made;
}

ProgramRandom::Source &source()
{
    static ProgramRandom::Source replaced;
    return replaced;
}

} // namespace

qint32 ProgramRandom::between(qint32 lowest, qint32 highest)
{
    if (highest <= lowest)
        return lowest;
    if (source())
        return qBound(lowest, source()(lowest, highest), highest);
    // bounded excludes its upper end, hence the + 1, in 64 bits so that the largest qint32 can't
    // overflow.
    return qint32(generator().bounded(qint64(lowest), qint64(highest) + 1));
}

void ProgramRandom::seed(quint32 seed)
{
    generator().seed(seed);
}

void ProgramRandom::seedFromSystem()
{
    generator().seed(QRandomGenerator::system()->generate());
}

void ProgramRandom::ArrayShuffle(QStringList &arr)
{
    for (qsizetype i = arr.size() - 1; i >= 1; --i) {
        const qint32 j = between(0, qint32(i));
        arr.swapItemsAt(i, j);
    }
}

void ProgramRandom::setSource(Source draws)
{
    source() = std::move(draws);
}
