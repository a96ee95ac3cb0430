#pragma once

#include <QtGlobal>

// The operation a clsFBCallback request carries and hands back with its answer.
// Only the connection probe (11) and the photo upload (13) change how the
// request is made; the others only travel with it.
enum FBOperation : qint32 {
    opOwnerAlbums = 3, // album list of "Friends", "Pages" or one owner, one page from the client's offset
    opFriends = 4, // the user's friends
    opPages = 5, // the pages the user follows
    opAlbumPhotos = 8, // the photo list of one album, or of the photos one person is tagged in
    opAlbumDetails = 10, // the details of one album
    opConnectivityCheck = 11, // the connection probe: the Graph resource `me` without a token
    opPhotoUpload = 13, // a multipart photo upload
    opIsAppUser = 14, // the permissions the stored account has granted
    opOwnerListAlbums = 15, // album list of a comma-separated list of owners
};
