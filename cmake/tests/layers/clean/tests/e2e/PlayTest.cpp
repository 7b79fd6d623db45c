#include "app/Root.cpp"
