#pragma once
// Connecting a control's event to a window's handler, checked by the compiler. Each window makes
// these connections in its constructor, one per control event it handles:
//
//     ui::ConnectHandler(imgPlay, &ui::ImageControl::MouseDown, this, &frmMain::imgPlay_MouseDown);
//
// The handler is a member function of the window that takes exactly the event's arguments, or
// none at all where it only needs to know that the event happened (an engine's status event, a
// timer's tick). A misspelt control, event or handler does not build, and neither does a handler
// whose arguments differ from the event's or that takes only some of them.

#include <QObject>

#include <tuple>
#include <type_traits>

namespace ui {

// Whether a handler of this type may receive an event of that type (both member function types).
template <class Event, class Handler>
struct HandlerFitsEvent : std::false_type {};

template <class EventOwner, class... EventArgs, class HandlerOwner, class... HandlerArgs>
struct HandlerFitsEvent<void (EventOwner::*)(EventArgs...), void (HandlerOwner::*)(HandlerArgs...)>
    : std::bool_constant<sizeof...(HandlerArgs) == 0 ||
                         std::is_same_v<std::tuple<EventArgs...>, std::tuple<HandlerArgs...>>> {};

template <auto Event, auto Handler>
inline constexpr bool HandlerFits = HandlerFitsEvent<decltype(Event), decltype(Handler)>::value;

template <class Control, class Event, class Window, class Handler>
QMetaObject::Connection ConnectHandler(Control* control, Event event, Window* window, Handler handler)
{
    static_assert(HandlerFitsEvent<Event, Handler>::value,
                  "a handler takes exactly the arguments of its event, or none");
    return QObject::connect(control, event, window, handler);
}

} // namespace ui
