// An empty translation unit for layers that have no code yet.
