import QtQuick
import Plumora.Menu

// The page of one route, or the registration lock card when the sign-in gate refuses the page,
// or an empty route card when nothing is registered for it. A page is created with `surface`
// (the PlumoraMenuSurface it sits in), so every page must declare `required property Item
// surface` (or the surface's own type) and reads the panel's parts through it; a page its
// feature registered with a part of its own (MenuPageRegistry::setPageModel) also gets that part
// as `model`.
Item {
    id: content

    // The route this instance shows; fixed for its life, so a page leaving with the transition
    // keeps showing what it showed.
    required property string routeName
    required property Item surface
    required property MenuScaffoldModel scaffold
    // Re-read whenever the registry changes.
    readonly property url pageSource: scaffold.pagesRevision >= 0 ? scaffold.pageUrl(routeName) : ""
    readonly property url source: scaffold.pageLocked ? scaffold.registrationLockCard : pageSource
    // The page loaded; every page is an item.
    readonly property Item page: loader.item as Item
    readonly property bool showsPage: loader.status === Loader.Ready && page !== null

    implicitWidth: scaffold.contentWidth
    implicitHeight: showsPage ? page.implicitHeight : emptyRouteCard.implicitHeight

    onSourceChanged: load()
    Component.onCompleted: load()

    function load() {
        if (String(source).length === 0) {
            loader.source = ""
            return
        }
        // The source settles while the content is made, and completion asks again: a page
        // already loaded from this source stays (loading it again makes the whole page anew).
        if (String(loader.source) === String(source) && loader.status !== Loader.Null)
            return
        const model = scaffold.pageModel(source)
        if (model)
            loader.setSource(source, { "surface": content.surface, "model": model })
        else
            loader.setSource(source, { "surface": content.surface })
    }

    Loader {
        id: loader
        objectName: "routePageLoader"
        width: content.width
        height: content.page ? content.page.implicitHeight : 0
        onLoaded: item.width = Qt.binding(() => loader.width)
    }

    PlumoraRoutePanelCard {
        id: emptyRouteCard
        objectName: "emptyRouteCard"
        visible: !content.showsPage
        width: content.width
    }
}
