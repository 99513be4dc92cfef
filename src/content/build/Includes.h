#pragma once

#include "api/ContentServices.h"

namespace ostrel::build {

/// The included resource of that id, when the document carries one.
template <typename T> const T* lookup(const ById<T>* dtos, const std::string& id) {
    if (!dtos)
        return nullptr;
    auto it = dtos->find(id);
    return it == dtos->end() ? nullptr : &it->second;
}

} // namespace ostrel::build
