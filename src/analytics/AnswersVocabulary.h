#pragma once

#include "analytics/Vocabulary.h"

namespace ostrel::analytics {

/// Attribute keys of Answers events, and the name of the live stream's custom event.
#define OSTREL_ANSWERS_PROPERTIES(X)                                                                         \
    X(Station, "Station")                                                                                    \
    X(ContentName, "contentName")                                                                            \
    X(ContentType, "contentType")                                                                            \
    X(LinearView, "Linear View")
OSTREL_DECLARE_VOCABULARY(AnswersProperty, OSTREL_ANSWERS_PROPERTIES)

#define OSTREL_ANSWERS_VALUES(X) X(Live, "Live")
OSTREL_DECLARE_VOCABULARY(AnswersValue, OSTREL_ANSWERS_VALUES)

} // namespace ostrel::analytics
