// Opens an element's page the way the console does when the node is selected.
#include "ovktest/pageopener.h"

#include <ovk/element.h>
#include <ovk/vieweditelementwidget.h>

namespace PageOpener {

ViewEditElementWidget *open(Element *element)
{
    auto *page = element ? qobject_cast<ViewEditElementWidget *>(
                     element->elementWidget(ViewEditElementWidgetRole))
                         : nullptr;
    if (!page)
        return nullptr;
    page->bind(element);
    element->performOperation(ReadOperation, nullptr, 0);
    return page;
}

} // namespace PageOpener
