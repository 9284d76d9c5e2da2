#pragma once

// One node of the route table: a page route, a redirect-only route or a frame.
//
// Path templates are made of "/"-separated segments: a fixed word ("nouveau"), a text parameter
// (":slug") or an integer parameter (":id(int)"), which does not match a segment that is not a
// decimal integer. At every level fixed words are tried before parameters, and integer parameters
// before text ones, whatever the order of declaration.
//
// A route's path is either absolute ("/agenda/:id(int)", it must then extend the path of the
// route it is declared under) or relative to that route (":id(int)"). Routes declared at the top
// of the table or directly in a frame that is itself at the top are absolute.
//
// A frame has no path: its children are matched as if they were declared where the frame is, and
// the frame widget is shown around their pages. It stays one widget while navigation stays among
// its children.
//
// Route is a handle: copies share the same node, so a route may be completed after it was added.

#include "toolkit/router/route_state.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace toolkit::router {

class FrameWidget;

// Builds the page of a location. The router owns the widget it returns.
using PageBuilder = std::function<QWidget *(const RouteState &)>;
// Builds a frame the first time navigation enters it. The router owns the widget it returns.
using FrameBuilder = std::function<FrameWidget *(const RouteState &)>;
// Gives the location to go to instead, or nothing to stay.
using Redirect = std::function<std::optional<QString>(const RouteState &)>;

class Route {
public:
    enum class Kind { Page, Frame };

    struct Segment {
        enum class Kind { Word, IntParam, TextParam };
        Kind kind = Kind::Word;
        QString text; // the word, or the parameter's name
    };

    // A location that builds a page.
    static Route page(const QString &path, PageBuilder build);
    // A location with no page of its own that always leads on elsewhere.
    static Route redirect(const QString &path, Redirect redirect);
    // A frame around the pages of its children; `name` lets modules add routes into it.
    static Route frame(const QString &name, FrameBuilder build);

    // Runs after the table's redirect, for every location whose chain holds this route.
    Route &withRedirect(Redirect redirect);
    Route &add(Route child);

    Kind kind() const;
    const QString &path() const;
    const QString &name() const;
    const PageBuilder &pageBuilder() const;
    const FrameBuilder &frameBuilder() const;
    const Redirect &routeRedirect() const;
    const std::vector<Route> &children() const;
    std::vector<Route> &children();

    // The segments this route adds to its parent's path, once the table is compiled.
    const std::vector<Segment> &segments() const;
    bool isValid() const;

    // Same node.
    friend bool operator==(const Route &a, const Route &b) { return a.d == b.d; }
    const void *id() const { return d.get(); }

private:
    friend class RouteTable;
    struct Data;
    void setCompiled(std::vector<Segment> segments, bool valid);
    explicit Route(std::shared_ptr<Data> data);
    std::shared_ptr<Data> d;
};

} // namespace toolkit::router
