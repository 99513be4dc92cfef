.pragma library

// Rich-text pieces of the profile screens' prompts, links and legal line.

function escaped(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;")
}

function cssFont(font) {
    return "font-family:'" + font.family + "';font-weight:" + font.weight + ";font-style:"
           + (font.italic ? "italic" : "normal") + ";font-size:" + font.pixelSize + "px;"
}

function cssColor(color, alpha) {
    return "rgba(" + Math.round(color.r * 255) + "," + Math.round(color.g * 255) + ","
           + Math.round(color.b * 255) + "," + alpha + ")"
}

function run(text, font, color, alpha) {
    return "<span style=\"" + cssFont(font) + "color:" + cssColor(color, alpha) + ";\">" + escaped(text) + "</span>"
}
