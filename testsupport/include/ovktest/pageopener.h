// Opens an element's page the way the console does when the node is selected.
#pragma once

class Element;
class ViewEditElementWidget;

namespace PageOpener {

// Binds the element's view-and-edit page, resets it while blocked and asks for the element's
// read; null when the element has no such page.
ViewEditElementWidget *open(Element *element);

} // namespace PageOpener
