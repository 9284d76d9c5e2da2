/*
 * Stores the nodes of the route table behind shared handles. The factories each fill a new Data,
 * withRedirect and add complete it, and setCompiled stores its segments and validity later. A
 * change made through one handle shows in all its copies.
 */
#include "toolkit/router/route.h"

namespace toolkit::router {

// One type serves pages, redirects and frames, so fields that do not apply stay empty. Until
// setCompiled runs, `valid` is true and `segments` empty, whatever the path holds.
struct Route::Data {
    Kind kind = Kind::Page;
    QString path;
    QString name;
    PageBuilder page;
    FrameBuilder frame;
    Redirect redirect;
    std::vector<Route> children;
    std::vector<Segment> segments;
    bool valid = true;
};

Route::Route(std::shared_ptr<Data> data)
    : d(std::move(data))
{ }

Route Route::page(const QString &path, PageBuilder build)
{
    auto data = std::make_shared<Data>();
    data->path = path;
    data->page = std::move(build);
    return Route(std::move(data));
}

Route Route::redirect(const QString &path, Redirect redirect)
{
    // The kind stays Page; what marks a redirect-only route is its empty page builder.
    auto data = std::make_shared<Data>();
    data->path = path;
    data->redirect = std::move(redirect);
    return Route(std::move(data));
}

Route Route::frame(const QString &name, FrameBuilder build)
{
    auto data = std::make_shared<Data>();
    data->kind = Kind::Frame;
    data->name = name;
    data->frame = std::move(build);
    return Route(std::move(data));
}

Route &Route::withRedirect(Redirect redirect)
{
    d->redirect = std::move(redirect);
    return *this;
}

Route &Route::add(Route child)
{
    // Stores a handle, so routes added to the child later show up here too. A route must not end
    // up beneath itself: the cycle of shared pointers would never be freed.
    d->children.push_back(std::move(child));
    return *this;
}

Route::Kind Route::kind() const
{
    return d->kind;
}

const QString &Route::path() const
{
    return d->path;
}

const QString &Route::name() const
{
    return d->name;
}

const PageBuilder &Route::pageBuilder() const
{
    return d->page;
}

const FrameBuilder &Route::frameBuilder() const
{
    return d->frame;
}

const Redirect &Route::routeRedirect() const
{
    return d->redirect;
}

const std::vector<Route> &Route::children() const
{
    return d->children;
}

std::vector<Route> &Route::children()
{
    return d->children;
}

const std::vector<Route::Segment> &Route::segments() const
{
    return d->segments;
}

void Route::setCompiled(std::vector<Segment> segments, bool valid)
{
    d->segments = std::move(segments);
    d->valid = valid;
}

bool Route::isValid() const
{
    return d->valid;
}

} // namespace toolkit::router
