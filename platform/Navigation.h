#pragma once
// Path finding for characters: the grid mesh, the scene's surface that owns it, and the agent.
#include "platform/NavMesh.h"
#include "platform/NavMeshSurface.h"
#include "platform/NavigationAgent.h"
