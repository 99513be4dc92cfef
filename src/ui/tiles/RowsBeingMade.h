#pragma once

class QObject;

namespace ostrel {

/// Lets the views of `model` finish the rows they are still making before the model takes rows
/// away. A list view makes the rows beyond its edge asynchronously, one at a time, and remembers
/// the one it is making by its index. When that row goes (rows removed at the end, or a reset)
/// it keeps the old index and later cancels the row under it, past the new end, with a warning.
/// A model therefore calls this before it removes or resets rows; while nothing is being made it
/// does nothing.
void finishRowsBeingMade(const QObject& model);

} // namespace ostrel
