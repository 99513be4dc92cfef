import QtQuick
import Ostrel.Ui

// A loupe: an enlarged copy of the content under it. Move it over `sourceItem`, in the
// coordinates of the loupe's parent.
ShaderEffectSource {
    id: loupe
    property Item magnified
    property real magnification: 1.15

    sourceItem: magnified
    live: true
    hideSource: false
    sourceRect: magnified ? Layout.magnifierSourceRect(Qt.rect(x, y, width, height), magnification)
                          : Qt.rect(0, 0, 0, 0)
}
