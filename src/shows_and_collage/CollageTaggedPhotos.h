#pragma once

#include <QString>

class clsCollageMaker;

// The album browser's road to a collage of the photos in which the owner it
// lists is tagged: the newest 5000 first, asked for asynchronously; the
// answer hands them to the collage maker. The album browser calls it with the
// owner it lists (its copy of strOwnerFilter) after it has disabled itself.
namespace CollageTaggedPhotos {

// The tagged-photo query's FQL text.
QString query(const QString &ownerId);

// Sends the query; its answer makes the collage with maker (objCollageMaker
// when none is given). A request still under way is given up.
void RequestTaggedPhotosForCollage(const QString &ownerId, clsCollageMaker *maker = nullptr);

// Lets a request still under way go; its answer is never handled.
void dropPendingRequest();

} // namespace CollageTaggedPhotos
