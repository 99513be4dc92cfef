import QtQuick

// The video tile under a name of its own for home's rows; it adds nothing to the video tile.
VideoTile {}
