#pragma once

#include <QPointer>
#include <type_traits>

class QObject;

namespace platform {

// A window that exists once: the first use creates (loads) it, unload destroys
// it, and the next use creates a fresh one. Fields that must outlive an unload
// belong in a state struct kept outside the window.
template <class T>
class DefaultInstance {
public:
    static T &get()
    {
        static_assert(std::is_base_of_v<QObject, T>, "default instances are QObjects");
        if (!s_instance)
            s_instance = new T();
        return *s_instance;
    }

    static bool isLoaded() { return !s_instance.isNull(); }

    static T *ifLoaded() { return s_instance.data(); }

    static void unload()
    {
        if (s_instance) {
            T *doomed = s_instance.data();
            s_instance.clear();
            delete doomed;
        }
    }

private:
    static inline QPointer<T> s_instance;
};

} // namespace platform
