#pragma once
// Path finding for characters: the grid mesh, the scene's surface that owns it, and the agent.
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationAgent.h"
