#version 300 es
// Depth only: nothing to write but the depth the rasteriser computes.
precision mediump float;

void main() {}
