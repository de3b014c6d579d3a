import QtQuick

// Drags the borderless inspector window by the area it fills: the window manager moves it, as
// it moves a title bar.
Item {
    id: area

    DragHandler {
        target: null
        onActiveChanged: {
            if (active && area.Window.window)
                area.Window.window.startSystemMove()
        }
    }
}
