#!/usr/bin/env bash
# Logic libraries must not use Qt Widgets: only ui/ folders, src/widgets and the program
# entry points may include a Qt Widgets header.
set -euo pipefail
cd "$(dirname "$0")/.."
qt_widgets_dir=$(find /usr/include -maxdepth 3 -type d -path '*qt6/QtWidgets' | head -n 1)
if [ -z "$qt_widgets_dir" ]; then
    echo "Qt Widgets headers not found" >&2
    exit 1
fi
qt_dir=$(dirname "$qt_widgets_dir")
# Every public Qt Widgets header name (QWidget, QMainWindow, qwidget.h, ...), less the ones
# that Qt Gui and Qt Core also provide (qaction.h forwards to Qt Gui).
names=$(comm -23 <(ls "$qt_widgets_dir" | grep -E '^(Q[A-Za-z]+|q[a-z0-9_]+\.h)$' | sort -u) \
                 <(ls "$qt_dir/QtGui" "$qt_dir/QtCore" | sort -u) | paste -sd'|')
status=0
while IFS= read -r file; do
    case "$file" in
        */ui/*|src/widgets/*|src/app/*) continue ;;
    esac
    if grep -nE "^\s*#\s*include\s*[<\"](QtWidgets/)?($names)[>\"]|^\s*#\s*include\s*[<\"]QtWidgets" "$file"; then
        echo "  ^ $file: a logic library must not include Qt Widgets" >&2
        status=1
    fi
done < <(git ls-files --cached --others --exclude-standard -- 'src/*.cpp' 'src/*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
[ $status -eq 0 ] && echo "layers: no Qt Widgets include outside ui/ and widgets/"
exit $status
