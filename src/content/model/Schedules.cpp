#include "content/model/Schedules.h"

#include <QCoreApplication>

namespace ostrel {

std::string Schedule::programTitle(Context& c) const {
    for (const auto& ref : {program, series})
        if (ref)
            if (auto p = c.get<Program>(*ref))
                return p->title.value_or(std::string());
    //: Placeholder text for schedule rows that are missing a title
    return QCoreApplication::translate("Schedule", "To Be Announced").toStdString();
}

} // namespace ostrel
