/*
 * Ties the name "Home" in content to the Home component.
 */
#include "ui/home/register_home.h"

#include "ui/home/home.h"

void RegisterHomeComponents(eng::ComponentRegistry& registry) {
  registry.Register<Home>("Home");
}
