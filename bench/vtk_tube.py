#!/usr/bin/python3
"""VTK's tube through the ring centres that mesh_ring_centres wrote, for the
mesh benchmark: a polyline through them, vtkTubeFilter with as many sides
and the same radius, capped, vtkTriangleFilter, then vtkSTLWriter's binary
STL. Prints the triangles written and the pipeline's seconds as JSON.

    vtk_tube.py CENTRES RADIUS OUTPUT.stl [RINGS]

RINGS, where given, takes only the first RINGS ring centres.
"""
import json
import sys
import time

import numpy
import vtk
from vtk.util import numpy_support


def main():
    centres_file, radius, output = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    sides = int(numpy.fromfile(centres_file, dtype="<u4", count=1)[0])
    centres = numpy.fromfile(centres_file, dtype="<f8", offset=4).reshape(-1, 3)
    if len(sys.argv) > 4:
        centres = centres[:int(sys.argv[4])]
    started = time.perf_counter()
    points = vtk.vtkPoints()
    points.SetData(numpy_support.numpy_to_vtk(centres.astype(numpy.float32), deep=True))
    # One polyline cell through every point, built from arrays rather than
    # point by point, so that the script's own loop costs VTK nothing.
    lines = vtk.vtkCellArray()
    offsets = numpy_support.numpy_to_vtkIdTypeArray(numpy.array([0, len(centres)], dtype=numpy.int64), deep=True)
    connectivity = numpy_support.numpy_to_vtkIdTypeArray(numpy.arange(len(centres), dtype=numpy.int64), deep=True)
    lines.SetData(offsets, connectivity)
    polyline = vtk.vtkPolyData()
    polyline.SetPoints(points)
    polyline.SetLines(lines)
    tube = vtk.vtkTubeFilter()
    tube.SetInputData(polyline)
    tube.SetRadius(radius)
    tube.SetNumberOfSides(sides)
    tube.CappingOn()
    triangles = vtk.vtkTriangleFilter()
    triangles.SetInputConnection(tube.GetOutputPort())
    writer = vtk.vtkSTLWriter()
    writer.SetInputConnection(triangles.GetOutputPort())
    writer.SetFileTypeToBinary()
    writer.SetFileName(output)
    writer.Write()
    seconds = time.perf_counter() - started
    count = triangles.GetOutput().GetNumberOfCells()
    print(json.dumps({"sides": sides, "rings": len(centres), "triangles": count,
                      "pipeline_s": seconds}))
    return 0 if writer.GetErrorCode() == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
